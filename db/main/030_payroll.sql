/*
  Payroll sheets, their entry lines, entry types and the fixed entries
  of each employee.

  Lines belong to their sheet: LANCFOLHA.CODFOLHA_LF references
  FOLHA.CODIGO_FL. Some screens delete a sheet header before its lines and
  others the reverse, so deleting a header deletes its lines with it.
*/

/*
  Payroll sheet header. Codes come from procedure GEN_COD_FOLHA.
  One sheet per company, employee, competence (mm/yyyy) and order
  (a code of general table CO), declared unique: two stations creating the
  same sheet at once would otherwise pay it twice.
  SALARIO_BASE_FL and FUNCAO_FL are snapshots of the employee taken when
  the employee of the sheet is set. REMESSA_FL holds the name of the bank
  remittance file that paid the sheet, IDTRANSACAO_FL the transaction
  identifier drawn for it.
*/
CREATE TABLE FOLHA (
    CODIGO_FL           INTEGER NOT NULL,
    EMPRESA_FL          INTEGER NOT NULL,
    FUNCIONARIO_FL      INTEGER NOT NULL,
    COMPETENCIA_FL      VARCHAR(7) NOT NULL,
    ORDEM_FL            VARCHAR(2) NOT NULL,
    PERIODO_INI_FL      TIMESTAMP,
    PERIODO_FIM_FL      TIMESTAMP,
    DT_IMP_RECIBO_FL    TIMESTAMP,
    REMESSA_FL          VARCHAR(40),
    IDTRANSACAO_FL      INTEGER,
    SALARIO_BASE_FL     NUMERIC(15,2),
    FUNCAO_FL           VARCHAR(2),
    CONSTRAINT PK_FOLHA PRIMARY KEY (CODIGO_FL),
    CONSTRAINT UQ_FOLHA_EMP_FUNC_COMP UNIQUE (EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL)
);

CREATE INDEX FOLHA_EMP_COMP ON FOLHA (EMPRESA_FL, COMPETENCIA_FL, ORDEM_FL);
CREATE INDEX FOLHA_REMESSA ON FOLHA (REMESSA_FL);

/*
  Entry lines of a sheet. VALOR_LF is always positive, the side (earning
  or deduction) follows DEBCRED_TL of the entry type. QTDE_LF holds days,
  hours in h.mm form, dependants ... according to the type.
*/
CREATE TABLE LANCFOLHA (
    CODFOLHA_LF         INTEGER NOT NULL,
    ORDEM_LF            INTEGER NOT NULL,
    TIPOLANC_LF         INTEGER NOT NULL,
    DATA_LF             TIMESTAMP NOT NULL,
    VALOR_LF            NUMERIC(15,2) NOT NULL,
    DESCLANC_LF         VARCHAR(50),
    QTDE_LF             NUMERIC(15,5),
    CONSTRAINT PK_LANCFOLHA PRIMARY KEY (CODFOLHA_LF, ORDEM_LF),
    CONSTRAINT FK_LANCFOLHA_FOLHA FOREIGN KEY (CODFOLHA_LF) REFERENCES FOLHA (CODIGO_FL) ON DELETE CASCADE
);

CREATE INDEX LANCFOLHA_TIPOLANC ON LANCFOLHA (TIPOLANC_LF);

/*
  Entry types, shared by all companies. DEBCRED_TL: C earning, D deduction.
  Codes 1 to 15, 80 to 83 and 900 to 919 belong to the system calculations,
  codes typed on the register screen stay below 900.
*/
CREATE TABLE TIPOLANC (
    CODIGO_TL           INTEGER NOT NULL,
    DESC_TL             VARCHAR(40),
    DEBCRED_TL          VARCHAR(1),
    CONSTRAINT PK_TIPOLANC PRIMARY KEY (CODIGO_TL)
);

/*
  Fixed entries of an employee, copied into each new sheet whose order
  equals COMPETENCIA_FL. TIPOLANC_FL is an entry type below 9001 or one of
  the calculated pseudo-types 9001 to 9090 (these exist only in the
  pick list of the application, never in TIPOLANC). EMPRESA_FL is part of the
  key: the start-up check of the application reads the key definition.
*/
CREATE TABLE FUNCIONARIO_LANCFOLHA (
    CODFUNC_FL          INTEGER NOT NULL,
    TIPOLANC_FL         INTEGER NOT NULL,
    VALOR_FL            NUMERIC(15,2),
    COMPETENCIA_FL      VARCHAR(1) DEFAULT 'S' NOT NULL,
    QTDE_FL             INTEGER DEFAULT 1,
    EMPRESA_FL          INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_FUNCIONARIO_LANCFOLHA PRIMARY KEY (CODFUNC_FL, TIPOLANC_FL, COMPETENCIA_FL, EMPRESA_FL)
);

CREATE INDEX FUNCIONARIO_LANCFOLHA_TIPO ON FUNCIONARIO_LANCFOLHA (TIPOLANC_FL);
