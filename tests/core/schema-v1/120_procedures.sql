/*
  Stored procedures.

  The code procedures each hand out the next value of their generator.
  They end with SUSPEND so that they answer both
  EXECUTE PROCEDURE name  and  SELECT output FROM name
  (called with EXECUTE PROCEDURE, SUSPEND returns the output and ends).
*/

SET TERM ^ ;

/*
  Audit log writer. The application records every data change through
  this procedure, one call per changed column (or per inserted or deleted
  row). Each call becomes one LOG row. The user name is cut to the width
  of USUARIO_LG.
*/
CREATE PROCEDURE GRAVALOG (
    CHAVE   VARCHAR(30),
    ARQ     VARCHAR(25),
    CAMPO   VARCHAR(30),
    USUARIO VARCHAR(25),
    DATA    TIMESTAMP,
    VRANT   VARCHAR(100),
    VRATU   VARCHAR(100))
AS
BEGIN
  INSERT INTO LOG (CHAVE_LG, ARQUIVO_LG, CAMPO_LG, USUARIO_LG, DATA_LG,
                   VALORANTIGO_LG, VALORATUAL_LG)
  VALUES (:CHAVE, :ARQ, :CAMPO, SUBSTRING(:USUARIO FROM 1 FOR 20), :DATA,
          :VRANT, :VRATU);
END^

-- Next payroll sheet code (FOLHA.CODIGO_FL).
CREATE PROCEDURE GEN_COD_FOLHA
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(COD_FOLHA, 1);
  SUSPEND;
END^

-- Next termination code (RESCISAO.ID_RE).
CREATE PROCEDURE PROC_COD_RESCISAO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_RESCISAO, 1);
  SUSPEND;
END^

-- Next termination item code (RESCISAO_ITENS.ID_RI).
CREATE PROCEDURE PROC_COD_RESCISAO_ITENS
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_RESCISAO_ITENS, 1);
  SUSPEND;
END^

-- Next termination item type code (TIPOLANC_RESCISAO.ID_TR).
CREATE PROCEDURE PROC_COD_TIPOLANC_RESCISAO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(COD_TIPOLANC_RESCISAO, 1);
  SUSPEND;
END^

-- Next bank transaction identifier (FOLHA.IDTRANSACAO_FL). First value 11.
CREATE PROCEDURE PROC_COD_TRANSACAO
RETURNS (ID INTEGER)
AS
BEGIN
  ID = GEN_ID(COD_TRANSACAO, 1);
  SUSPEND;
END^

-- Next form layout code (LAYOUT_FORMULARIOS.CODIGO_LF). First value 20.
CREATE PROCEDURE PROC_COD_LAYOUT_FORMULARIOS
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(COD_LAYOUT_FORMULARIOS, 1);
  SUSPEND;
END^

SET TERM ; ^
