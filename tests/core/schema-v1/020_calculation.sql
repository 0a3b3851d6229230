/*
  Payroll calculation tables: calculated fields and INSS brackets.
*/

-- Calculated fields: a named pair of formulas (quantity and value), per company.
-- CODIGO_CC is numbered per company (highest code of the company + 1).
CREATE TABLE CAMPO_CALCULADO (
    CODIGO_CC           INTEGER NOT NULL,
    EMPRESA_CC          INTEGER NOT NULL,
    DESCRICAO_CC        VARCHAR(30),
    QTDE_CC             BLOB SUB_TYPE TEXT,
    VALOR_CC            BLOB SUB_TYPE TEXT,
    MULTIPLICARQTDE_CC  VARCHAR(1),
    CONSTRAINT PK_CAMPO_CALCULADO PRIMARY KEY (CODIGO_CC, EMPRESA_CC)
);

/*
  INSS brackets. TIPO_CALCULO_IN = R marks the progressive (reform) table,
  any other value (null included) the older single-rate table.
  VALOR_IN is the upper limit of the bracket, ALIQUOTA_IN the rate in percent,
  VALOR_TETO_IN the largest contribution of a progressive bracket.
  ID_IN is always set by trigger INSS_BI from generator GEN_INSS_ID.
*/
CREATE TABLE INSS (
    ID_IN               INTEGER NOT NULL,
    VALOR_IN            NUMERIC(15,2) NOT NULL,
    ALIQUOTA_IN         NUMERIC(15,2) NOT NULL,
    VALOR_TETO_IN       NUMERIC(15,2),
    TIPO_CALCULO_IN     VARCHAR(1),
    CONSTRAINT PK_INSS PRIMARY KEY (ID_IN)
);

CREATE INDEX INSS_TIPO_VALOR ON INSS (TIPO_CALCULO_IN, VALOR_IN);
