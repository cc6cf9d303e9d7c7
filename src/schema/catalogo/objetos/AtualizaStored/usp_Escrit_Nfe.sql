CREATE PROCEDURE usp_Escrit_Nfe
  @pk Int
WITH ENCRYPTION AS
begin
  RETURN 0
end
