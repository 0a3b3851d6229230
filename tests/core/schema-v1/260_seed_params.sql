/*
  Delivered parameters.
  The report download moves REPORTS / DATA_ULTIMA_ATUALIZACAO forward with
  an UPDATE only, so the row must exist from the start. Its value is the
  starting point used before any template was downloaded.
*/

INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('REPORTS', 'DATA_ULTIMA_ATUALIZACAO', '01/01/1901 00:00:00');
