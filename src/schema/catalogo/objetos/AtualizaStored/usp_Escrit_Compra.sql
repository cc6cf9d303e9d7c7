CREATE PROCEDURE usp_Escrit_Compra
  @pk Int
WITH ENCRYPTION AS
begin
  RETURN 0
end
