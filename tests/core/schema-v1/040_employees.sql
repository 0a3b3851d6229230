/*
  Employees and the lists that hang off an employee: dependants and
  agenda. Also the document kinds printed for an employee.
*/

/*
  Employee register. An employee belongs to one company, codes are unique
  over the whole table (new code = highest code of all companies + 1).
  STATUS_FU: A active, F on leave, D dismissed, T transferred, B blocked.
  Code columns refer to the general tables: FUNCAO_FU 03, DEPTO_FU 02,
  ESTADOCIVIL_FU 04, GRAUINSTRUCAO_FU 05, BANCO_FU 09, TP_RECISAO_FU TR,
  TP_EXAME_FU TE. UF_FU, RG_ORG_UF_FU and CNH_UF_FU hold codes of UFS.
  TPAVISOPREVIO_FU: 1, 2 or 3 (notice kinds). TIPO_CONTA_FU: 1 savings,
  2 checking. TP_CHAVE_PIX_FU: 1 phone, 2 CNPJ or CPF, 3 e-mail, 4 random key.
*/
CREATE TABLE FUNCIONARIO (
    EMPRESA_FU                  INTEGER NOT NULL,
    CODIGO_FU                   INTEGER NOT NULL,
    NOME_FU                     VARCHAR(40) NOT NULL,
    CPF_FU                      VARCHAR(14),
    RG_FU                       VARCHAR(14),
    RG_ORG_EMISSOR_FU           VARCHAR(10),
    RG_ORG_UF_FU                VARCHAR(10),
    RG_EMISSAO_FU               TIMESTAMP,
    CTPS_FU                     VARCHAR(10),
    CTPSS_FU                    VARCHAR(10),
    CTPS_EMISSAO_FU             TIMESTAMP,
    FUNCAO_FU                   VARCHAR(2),
    DEPTO_FU                    VARCHAR(2),
    DTADMISSAO_FU               TIMESTAMP,
    SALARIO_FU                  NUMERIC(15,2),
    INSCPIS_FU                  VARCHAR(15),
    DTPIS_FU                    TIMESTAMP,
    NUMDEPEND_FU                INTEGER,
    NUMSALFAM_FU                INTEGER,
    TPSALARIOFAMILIA_FU         INTEGER,
    DTNASCTO_FU                 TIMESTAMP,
    STATUS_FU                   VARCHAR(1),
    CONTRATOEXP_FU              INTEGER,
    PRORROGCONTRATOEXP_FU       INTEGER,
    REGLIVRO_FU                 INTEGER,
    FOLHALIVRO_FU               INTEGER,
    FICHA_FU                    INTEGER,
    DT_FICHAMENTO_FU            TIMESTAMP,
    NUM_CBO_FU                  VARCHAR(20),
    MATRICULA_ESOCIAL_FU        VARCHAR(20),
    VR_BONUS_FU                 NUMERIC(15,2),
    TRIENIO_FU                  NUMERIC(15,2),
    DTAVISOPREVIO_FU            TIMESTAMP,
    DTINICIO_AVISOPREVIO_FU     TIMESTAMP,
    TPAVISOPREVIO_FU            VARCHAR(1),
    DTDEMISSAO_FU               TIMESTAMP,
    TP_RECISAO_FU               VARCHAR(2),
    DT_AFASTAMENTO_SAIDA_FU     TIMESTAMP,
    DT_AFASTAMENTO_RETORNO_FU   TIMESTAMP,
    FOTO_FU                     VARCHAR(255),
    ENDERECO_FU                 VARCHAR(40),
    NUMERO_FU                   VARCHAR(10),
    COMPL_FU                    VARCHAR(20),
    BAIRRO_FU                   VARCHAR(30),
    CIDADE_FU                   VARCHAR(30),
    CEP_FU                      VARCHAR(8),
    UF_FU                       VARCHAR(2),
    FONE_FU                     VARCHAR(12),
    CELULAR_FU                  VARCHAR(12),
    EMAIL_FU                    VARCHAR(50),
    NATURALIDADE_FU             VARCHAR(100),
    MAE_FU                      VARCHAR(100),
    PAI_FU                      VARCHAR(100),
    SEXO_FU                     VARCHAR(1),
    ESTADOCIVIL_FU              VARCHAR(1),
    GRAUINSTRUCAO_FU            VARCHAR(2),
    CONJUGE_FU                  VARCHAR(50),
    CONJUGE_CPF_FU              VARCHAR(14),
    TAM_UNIFORME_FU             VARCHAR(5),
    CNH_FU                      VARCHAR(14),
    CNH_UF_FU                   VARCHAR(2),
    CNH_EMISSAO_FU              TIMESTAMP,
    TITULO_NUMERO_FU            VARCHAR(20),
    TITULO_ZONA_FU              VARCHAR(5),
    TITULO_SECAO_FU             VARCHAR(5),
    BANCO_FU                    VARCHAR(3),
    AGENCIA_FU                  VARCHAR(15),
    DIGITO_AGENCIA_FU           VARCHAR(1),
    CONTA_FU                    VARCHAR(20),
    DIGITOCONTA_FU              VARCHAR(1),
    DIGITO_AGENCIA_CONTA_FU     VARCHAR(1),
    OPERACAO_FU                 VARCHAR(10),
    TIPO_CONTA_FU               VARCHAR(1),
    TP_CHAVE_PIX_FU             INTEGER,
    CHAVE_PIX_FU                VARCHAR(40),
    DTULTEXAME_FU               TIMESTAMP,
    HORA_ULT_EXAME_FU           VARCHAR(5),
    TP_EXAME_FU                 VARCHAR(2),
    VREXAME_FU                  NUMERIC(15,2),
    OBS_FU                      BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (CODIGO_FU, EMPRESA_FU)
);

CREATE INDEX FUNCIONARIO_EMPRESA_NOME ON FUNCIONARIO (EMPRESA_FU, NOME_FU);
CREATE INDEX FUNCIONARIO_CPF ON FUNCIONARIO (CPF_FU);

/*
  Dependants of an employee. A new row arrives with CODIGO_FD = -1 (or 0
  or null) and trigger FUNCIONARIO_DEPEND_BI gives it the next value of
  generator ID_FUNCIONARIO_DEPEND, so codes are unique over the table.
*/
CREATE TABLE FUNCIONARIO_DEPEND (
    CODIGO_FD           INTEGER NOT NULL,
    CODFUNCIONARIO_FD   INTEGER,
    EMPRESA_FD          INTEGER DEFAULT 0 NOT NULL,
    NOME_FD             VARCHAR(50),
    DTNASC_FD           TIMESTAMP,
    CONSTRAINT PK_FUNCIONARIO_DEPEND PRIMARY KEY (CODIGO_FD)
);

CREATE INDEX FUNCIONARIO_DEPEND_FUNC ON FUNCIONARIO_DEPEND (CODFUNCIONARIO_FD, EMPRESA_FD);

/*
  Agenda of an employee. MES_FA = 0 repeats the entry every month,
  ANO_FA = 0 every year. TIPO_AGENDAMENTO_FA is a code of general table FA.
  A new row arrives with ID_FA = 0 (or null) and trigger
  FUNCIONARIO_AGENDA_BI gives it the next value of ID_FUNCIONARIO_AGENDA.
*/
CREATE TABLE FUNCIONARIO_AGENDA (
    ID_FA               INTEGER NOT NULL,
    FUNCIONARIO_FA      INTEGER NOT NULL,
    EMPRESA_FA          INTEGER NOT NULL,
    DIA_FA              INTEGER NOT NULL,
    MES_FA              INTEGER NOT NULL,
    ANO_FA              INTEGER NOT NULL,
    HORA_FA             VARCHAR(5),
    DESC_AGENDAMENTO_FA VARCHAR(200),
    TIPO_AGENDAMENTO_FA VARCHAR(2),
    CONSTRAINT PK_FUNCIONARIO_AGENDA PRIMARY KEY (ID_FA)
);

CREATE INDEX FUNCIONARIO_AGENDA_FUNC ON FUNCIONARIO_AGENDA (FUNCIONARIO_FA, EMPRESA_FA);

-- Document kinds printed for an employee (experience contract and notices).
-- ARQUIVO_CO is the text template file inside the templates folder.
CREATE TABLE CONTRATOS (
    ID_CO               INTEGER NOT NULL,
    NOME_CO             VARCHAR(50) NOT NULL,
    ARQUIVO_CO          VARCHAR(50) NOT NULL,
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (ID_CO)
);
