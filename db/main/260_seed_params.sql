/*
  Delivered parameters.
  The report download moves REPORTS / DATA_ULTIMA_ATUALIZACAO forward with
  an UPDATE only, so the row must exist from the start. Its value is the
  starting point used before any template was downloaded.
*/

INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('REPORTS', 'DATA_ULTIMA_ATUALIZACAO', '01/01/1901 00:00:00');

/*
  E-mail of payslips and reports (group EMAIL). The SMTP password is never
  kept here: it lives in Talvik_Folha.SENHAS ([SMTP] SENHA) beside the
  program, or in the environment variable TALVIK_SMTP_SENHA.
  SMTP_SEGURANCA: STARTTLS (port 587), TLS (port 465) or NENHUMA (only a
  server on the same machine, without login).
*/
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_SERVIDOR', '');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_PORTA', '587');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_SEGURANCA', 'STARTTLS');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_REMETENTE', '');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_NOME_REMETENTE', '');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('EMAIL', 'SMTP_USUARIO', '');
