CREATE PROCEDURE usp_Escrit_NfeItens
  @chavepri Int,
  @codfil Int
WITH ENCRYPTION AS
begin
  RETURN 0
end
