/*
  Document kinds printed for an employee. A kind whose name contains
  AVISO is a notice. ARQUIVO_CO is the text template of the dot-matrix print.
*/

INSERT INTO CONTRATOS (ID_CO, NOME_CO, ARQUIVO_CO) VALUES (1, 'AVISO PRÉVIO DO EMPREGADOR', 'AvisoPrevio.txt');
INSERT INTO CONTRATOS (ID_CO, NOME_CO, ARQUIVO_CO) VALUES (2, 'AVISO PRÉVIO DO EMPREGADO', 'AvisoPrevioEmpregado.txt');
INSERT INTO CONTRATOS (ID_CO, NOME_CO, ARQUIVO_CO) VALUES (3, 'CONTRATO EXPERIÊNCIA', 'ContratoExperiencia.txt');
