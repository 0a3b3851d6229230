/*
  Core tables of the main database: companies, audit log,
  parameters, general code tables and the list of states.
*/

-- Companies. One row per employer kept in this database.
-- SELEC_EM = 10 marks the company chosen last (shared by all stations).
CREATE TABLE EMPRESA (
    CODIGO_EM       INTEGER NOT NULL,
    NOME_EM         VARCHAR(40) NOT NULL,
    CNPJ_EM         VARCHAR(14) NOT NULL,
    INSC_EM         VARCHAR(15),
    FONE_EM         VARCHAR(12),
    ENDERECO_EM     VARCHAR(40),
    NUMERO_EM       VARCHAR(10),
    COMPLEMENTO_EM  VARCHAR(15),
    BAIRRO_EM       VARCHAR(30),
    CIDADE_EM       VARCHAR(30),
    CEP_EM          VARCHAR(8),
    UF_EM           VARCHAR(2),
    SELEC_EM        SMALLINT,
    CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EM)
);

-- CNPJ look-up on company insert (uniqueness itself is checked by the register screen)
CREATE INDEX EMPRESA_CNPJ ON EMPRESA (CNPJ_EM);

-- Audit log. Rows are written only through procedure GRAVALOG.
-- ID_LG is always set by trigger LOG_BI0 from generator COD_LOG.
CREATE TABLE LOG (
    ID_LG           INTEGER NOT NULL,
    DATA_LG         TIMESTAMP,
    CHAVE_LG        VARCHAR(30),
    CAMPO_LG        VARCHAR(30),
    ARQUIVO_LG      VARCHAR(25),
    VALORANTIGO_LG  VARCHAR(100),
    VALORATUAL_LG   VARCHAR(100),
    USUARIO_LG      VARCHAR(20),
    CONSTRAINT PK_LOG PRIMARY KEY (ID_LG)
);

-- System parameters: named text values grouped by subject.
-- Flags are S or N, numbers use the decimal comma.
CREATE TABLE PARAM (
    GRUPO_PA        VARCHAR(30) NOT NULL,
    PARAM_PA        VARCHAR(30) NOT NULL,
    VALOR_PA        VARCHAR(100),
    CONSTRAINT PK_PARAM PRIMARY KEY (GRUPO_PA, PARAM_PA)
);

/*
  General code tables. NUM_TA identifies the list, COD_TA the code inside it.
  List 01 is the index of lists: COD_TA = list number, DESC_TA = its name,
  TAMCOD_TA = length of its codes (missing or zero counts as 1).
  SIT_TA, TRANS_TA and AUX_TA are kept for compatibility and are not used.
*/
CREATE TABLE TABELA (
    NUM_TA          VARCHAR(2) NOT NULL,
    COD_TA          VARCHAR(8) NOT NULL,
    DESC_TA         VARCHAR(75),
    TAMCOD_TA       INTEGER,
    SIT_TA          VARCHAR(1),
    TRANS_TA        VARCHAR(1),
    AUX_TA          VARCHAR(30),
    CONSTRAINT PK_TABELA PRIMARY KEY (NUM_TA, COD_TA)
);

-- Brazilian states (two-letter codes), read only by the application.
CREATE TABLE UFS (
    UF_UF           VARCHAR(2) NOT NULL,
    CONSTRAINT PK_UFS PRIMARY KEY (UF_UF)
);
