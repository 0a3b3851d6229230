/*
  Contract terminations: header, items and item types.
*/

/*
  Termination header. ID_RE comes from procedure PROC_COD_RESCISAO when a
  new termination is first saved. IDMOTIVO_RE is a code of general table 08,
  IDTIPOAVISO_RE a code of general table 06.
  VRMAIORDECIMOTERCEIRO_RE, VRMAIORFERIAS_RE, PERCFGTS_RE, PERCMULTAFGTS_RE,
  VRSALDOFGTS_RE, DTHOMOLOGACAO_RE and NUMFALTASFERIASVENC_RE are carried
  with the record only.
*/
CREATE TABLE RESCISAO (
    ID_RE                       INTEGER NOT NULL,
    IDEMPRESA_RE                INTEGER,
    IDFUNCIONARIO_RE            INTEGER,
    IDMOTIVO_RE                 VARCHAR(2),
    IDTIPOAVISO_RE              VARCHAR(2),
    DTAVISO_RE                  TIMESTAMP,
    DTAFASTAMENTO_RE            TIMESTAMP,
    DTADMISSAO_RE               TIMESTAMP,
    VRMAIORSALARIO_RE           NUMERIC(15,2),
    NUMFALTASAVISO_RE           INTEGER,
    NUMFALTASFERIASPROP_RE      INTEGER,
    NUMDECIMOTERCEIRO_RE        INTEGER,
    NUMFERIASPROP_RE            INTEGER,
    NUMFERIASVENC_RE            INTEGER,
    DTFERIASABERTO_RE           TIMESTAMP,
    VRMAIORDECIMOTERCEIRO_RE    NUMERIC(15,2),
    VRMAIORFERIAS_RE            NUMERIC(15,2),
    PERCFGTS_RE                 NUMERIC(15,2),
    PERCMULTAFGTS_RE            NUMERIC(15,2),
    VRSALDOFGTS_RE              NUMERIC(15,2),
    DTHOMOLOGACAO_RE            TIMESTAMP,
    NUMFALTASFERIASVENC_RE      INTEGER,
    CONSTRAINT PK_RESCISAO PRIMARY KEY (ID_RE)
);

CREATE INDEX RESCISAO_EMP_FUNC ON RESCISAO (IDEMPRESA_RE, IDFUNCIONARIO_RE);

/*
  Termination items. ID_RI comes from procedure PROC_COD_RESCISAO_ITENS.
  Items are written after their header and deleted before it.
  IDTIPOLANC_RI refers to TIPOLANC_RESCISAO.ID_TR but may hold 0 when the
  company lacks a system type, so it has no foreign key.
*/
CREATE TABLE RESCISAO_ITENS (
    ID_RI               INTEGER NOT NULL,
    IDRESCISAO_RI       INTEGER,
    IDTIPOLANC_RI       INTEGER,
    QTDE_RI             NUMERIC(15,2),
    VALOR_RI            NUMERIC(15,2),
    DEBCRED_RI          VARCHAR(1),
    CONSTRAINT PK_RESCISAO_ITENS PRIMARY KEY (ID_RI),
    CONSTRAINT FK_RESCISAO_ITENS_RESCISAO FOREIGN KEY (IDRESCISAO_RI) REFERENCES RESCISAO (ID_RE)
);

/*
  Termination item types, per company. ID_TR comes from procedure
  PROC_COD_TIPOLANC_RESCISAO. IDSISTEMA_TR tells which calculated item the
  type stands for (1 to 10), null for the company-defined extra types.
*/
CREATE TABLE TIPOLANC_RESCISAO (
    ID_TR               INTEGER NOT NULL,
    DESCRICAO_TR        VARCHAR(30),
    DEBCRED_TR          VARCHAR(1),
    EMPRESA_TR          INTEGER,
    IDSISTEMA_TR        INTEGER,
    CONSTRAINT PK_TIPOLANC_RESCISAO PRIMARY KEY (ID_TR)
);

CREATE INDEX TIPOLANC_RESCISAO_EMPRESA ON TIPOLANC_RESCISAO (EMPRESA_TR, IDSISTEMA_TR);
