/*
  Version of the database structure. One row per applied structure
  version, the highest VERSAO_VB is the current one.
*/
CREATE TABLE VERSAO_BANCO (
    VERSAO_VB   INTEGER NOT NULL,
    DATA_VB     TIMESTAMP,
    CONSTRAINT PK_VERSAO_BANCO PRIMARY KEY (VERSAO_VB)
);

INSERT INTO VERSAO_BANCO (VERSAO_VB, DATA_VB) VALUES (1, CURRENT_TIMESTAMP);
