CREATE PROCEDURE usp_Escrit_NfceItens
  @chavepri Int
WITH ENCRYPTION AS
begin
  RETURN 0
end
