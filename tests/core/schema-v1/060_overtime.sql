/*
  Overtime records: one row per company, employee, day and percentage.
  Hours are whole seconds. DTPAGTO_HE is empty while the record is open.
*/
CREATE TABLE HORA_EXTRA (
    FUNCIONARIO_HE      INTEGER NOT NULL,
    DATA_HE             DATE NOT NULL,
    PERCENTUAL_HE       INTEGER NOT NULL,
    EMPRESA_HE          INTEGER NOT NULL,
    CREDITO_HE          INTEGER,
    DEBITO_HE           INTEGER,
    OBS_HE              VARCHAR(100),
    VALOR_HE            NUMERIC(15,2),
    DTPAGTO_HE          TIMESTAMP,
    CONSTRAINT PK_HORA_EXTRA PRIMARY KEY (FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE)
);

CREATE INDEX HORA_EXTRA_EMPRESA_DATA ON HORA_EXTRA (EMPRESA_HE, DATA_HE);
