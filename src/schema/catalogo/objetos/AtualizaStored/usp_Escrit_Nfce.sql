CREATE PROCEDURE usp_Escrit_Nfce
  @pk Int,
  @codfil NUMERIC(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end
