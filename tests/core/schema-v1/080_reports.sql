/*
  Report templates kept in the database, their stored sort orders, and the
  form layout files of the external form printer.
*/

/*
  Report templates. CODIGO_RP comes from generator COD_REPORTS.
  FORMULARIO_RP is the screen key that offers the template.
  NOMEARQUIVO_RP names a template distributed with the system and stays
  null for templates created by users (null is allowed more than once).
  PADRAO_RP: 1 standard template, 0 user template. SISTEMA_RP: 8.
*/
CREATE TABLE REPORTS (
    CODIGO_RP           INTEGER NOT NULL,
    DESCRICAO_RP        VARCHAR(255),
    NOMEARQUIVO_RP      VARCHAR(255),
    ARQUIVO_RP          BLOB SUB_TYPE BINARY,
    FORMULARIO_RP       VARCHAR(50),
    PADRAO_RP           SMALLINT,
    DTALTER_RP          TIMESTAMP,
    ORDEM_RP            VARCHAR(255),
    SISTEMA_RP          INTEGER,
    USUARIO_RP          VARCHAR(50),
    CONSTRAINT PK_REPORTS PRIMARY KEY (CODIGO_RP),
    CONSTRAINT UNQ_REPORTS_NOMEARQUIVO UNIQUE (NOMEARQUIVO_RP)
);

CREATE INDEX REPORTS_FORMULARIO ON REPORTS (FORMULARIO_RP);

/*
  Stored sort of each further data set of a template.
  The client sends ID_RO = 0, trigger REPORTS_ORDENACAO_BI0 gives it the
  next value of generator ID_REPORTS_ORDENACAO.
*/
CREATE TABLE REPORTS_ORDENACAO (
    ID_RO               INTEGER NOT NULL,
    COD_REPORTS_RO      INTEGER NOT NULL,
    FRX_USER_NAME_RO    VARCHAR(50) NOT NULL,
    ORDENACAO_RO        VARCHAR(255),
    CONSTRAINT PK_REPORTS_ORDENACAO PRIMARY KEY (ID_RO)
);

CREATE INDEX REPORTS_ORDENACAO_REPORT ON REPORTS_ORDENACAO (COD_REPORTS_RO, FRX_USER_NAME_RO);

/*
  Form layout files, per company. CODIGO_LF comes from procedure
  PROC_COD_LAYOUT_FORMULARIOS. ARQUIVO_LF holds the file bytes, written out
  unchanged under NOMEARQUIVO_LF. FORMULARIO_LF is the screen that used the
  layout first.
*/
CREATE TABLE LAYOUT_FORMULARIOS (
    CODIGO_LF           INTEGER NOT NULL,
    DESCRICAO_LF        VARCHAR(255),
    NOMEARQUIVO_LF      VARCHAR(255),
    ARQUIVO_LF          BLOB SUB_TYPE BINARY,
    EMPRESA_LF          INTEGER,
    FORMULARIO_LF       VARCHAR(50),
    CONSTRAINT PK_LAYOUT_FORMULARIOS PRIMARY KEY (CODIGO_LF)
);

CREATE INDEX LAYOUT_FORMULARIOS_EMPRESA ON LAYOUT_FORMULARIOS (EMPRESA_LF);
