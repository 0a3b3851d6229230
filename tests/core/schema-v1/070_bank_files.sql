/*
  Bank payroll files: the employer bank accounts and the per-bank layout
  of the remittance files.
*/

/*
  Employer bank accounts. ID_CB is typed by the operator and unique over
  all companies. BANCO_CB is a code of general table 09.
  LOTE_CB is the lot number of the next file (null counts as 0),
  NUMSEQARQUIVO_CB the sequence digit of the last file and
  DATAGERACAOULTIMOARQUIVO_CB the day it was generated.
*/
CREATE TABLE CONTA_BANCO (
    ID_CB                       INTEGER NOT NULL,
    DESCRICAO_CB                VARCHAR(30) NOT NULL,
    BANCO_CB                    VARCHAR(3) NOT NULL,
    AGENCIA_CB                  VARCHAR(10) NOT NULL,
    DIGITO_AGENCIA_CB           VARCHAR(1),
    CONTA_CB                    VARCHAR(20) NOT NULL,
    DIGITO_CB                   VARCHAR(1) NOT NULL,
    DIGITO_AGENCIA_CONTA_CB     VARCHAR(1),
    RAZAO_CB                    INTEGER NOT NULL,
    CODEMPRESABANCO_CB          VARCHAR(20) NOT NULL,
    CONVENIO_CB                 VARCHAR(20),
    LOTE_CB                     INTEGER,
    LOCAL_REMESSA_CB            VARCHAR(100),
    EMPRESA_CB                  INTEGER,
    NUMSEQARQUIVO_CB            INTEGER,
    DATAGERACAOULTIMOARQUIVO_CB TIMESTAMP,
    CONSTRAINT PK_CONTA_BANCO PRIMARY KEY (ID_CB)
);

/*
  Remittance layout: one row per field of one record kind (SECAO_LB) of one
  file type (TIPOARQUIVO_LB, RE or RT) of one bank (BANCO_LB).
  ID_LB is always set by trigger LAYOUT_BANCO_BI0 from generator
  COD_LAYOUT_BANCO, whatever the client sends.
  TIPO_LB: A alphanumeric, N numeric, C constant, B blank, D date.
*/
CREATE TABLE LAYOUT_BANCO (
    ID_LB               INTEGER NOT NULL,
    BANCO_LB            VARCHAR(3),
    TIPOARQUIVO_LB      VARCHAR(2),
    SECAO_LB            VARCHAR(2),
    CAMPO_LB            VARCHAR(30),
    POSINI_LB           INTEGER,
    POSFIM_LB           INTEGER,
    DECIMAIS_LB         INTEGER,
    CONTEUDO_LB         VARCHAR(30),
    TIPO_LB             VARCHAR(1),
    CONSTRAINT PK_LAYOUT_BANCO PRIMARY KEY (ID_LB)
);

CREATE INDEX LAYOUT_BANCO_SECAO ON LAYOUT_BANCO (BANCO_LB, TIPOARQUIVO_LB, SECAO_LB, POSINI_LB);
