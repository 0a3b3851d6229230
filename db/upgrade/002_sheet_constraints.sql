/*
  Version 2: the database declares what the payroll sheets rely on.

  - Entry lines without their sheet header can never be shown or printed;
    they are removed so that the foreign key can be created.
  - LANCFOLHA.CODFOLHA_LF references FOLHA.CODIGO_FL; deleting a header
    deletes its lines.
  - One sheet per company, employee, competence and order. A database that
    already holds two such sheets stops here with the server message about
    duplicate values: the operator deletes one of them (screen
    Lancamentos) and runs the update again.
  The update mechanism stores version 2 in VERSAO_BANCO after this file.
*/

DELETE FROM LANCFOLHA L
WHERE NOT EXISTS (SELECT 1 FROM FOLHA F WHERE F.CODIGO_FL = L.CODFOLHA_LF);

ALTER TABLE LANCFOLHA ADD CONSTRAINT FK_LANCFOLHA_FOLHA
    FOREIGN KEY (CODFOLHA_LF) REFERENCES FOLHA (CODIGO_FL) ON DELETE CASCADE;

DROP INDEX FOLHA_EMP_FUNC_COMP;

ALTER TABLE FOLHA ADD CONSTRAINT UQ_FOLHA_EMP_FUNC_COMP
    UNIQUE (EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL);
