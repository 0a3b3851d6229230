/*
  Version of the database structure. One row per applied structure
  version, the highest VERSAO_VB is the current one. A fresh database is
  created at the version of the highest script of db/upgrade; older
  databases are brought to it by those scripts (folha-admin
  upgrade-database).
*/
CREATE TABLE VERSAO_BANCO (
    VERSAO_VB   INTEGER NOT NULL,
    DATA_VB     TIMESTAMP,
    CONSTRAINT PK_VERSAO_BANCO PRIMARY KEY (VERSAO_VB)
);

INSERT INTO VERSAO_BANCO (VERSAO_VB, DATA_VB) VALUES (3, CURRENT_TIMESTAMP);
