/*
  Validated backups. One row per backup file that passed validation.
  The client sends ID_VB = 0, trigger VALIDACAO_BACKUP_BI0 gives it the
  next value of generator ID_VALIDACAO_BACKUP.
  DATA_BACKUP_VB is the last-modified time of the backup file.
*/
CREATE TABLE VALIDACAO_BACKUP (
    ID_VB               INTEGER NOT NULL,
    DATA_BACKUP_VB      TIMESTAMP,
    USUARIO_VB          VARCHAR(10),
    NOME_ARQ_BACKUP_VB  BLOB SUB_TYPE TEXT,
    DATA_VALIDACAO_VB   TIMESTAMP,
    CONSTRAINT PK_VALIDACAO_BACKUP PRIMARY KEY (ID_VB)
);

-- Descending: the reminder and the validation read the newest backup first
CREATE DESCENDING INDEX VALIDACAO_BACKUP_DATA ON VALIDACAO_BACKUP (DATA_BACKUP_VB);
