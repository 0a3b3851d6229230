/*
  Family wage of group FOLHA (values in force in 2026): the amount per
  quota of kind 1 and the salary above which no family wage is due
  (SALARIO_FAMILIA_LIMITE, 0 or empty: no limit). Amounts with the decimal
  comma, as the parameter screen shows them.
*/

INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('FOLHA', 'SALARIO_FAMILIA_TIPO1', '67,54');
INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('FOLHA', 'SALARIO_FAMILIA_LIMITE', '1980,38');
