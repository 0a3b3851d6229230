/*
  Access database: the users allowed to log in.
  SENHA_US holds the salted password hash text written by the application.
  GRUPOS_US (access groups separated by hyphens) is kept but not used.
*/
CREATE TABLE USUARIOS (
    NOME_US     VARCHAR(10) NOT NULL,
    SENHA_US    VARCHAR(200),
    GRUPOS_US   VARCHAR(40),
    CONSTRAINT PK_USUARIOS PRIMARY KEY (NOME_US)
);
