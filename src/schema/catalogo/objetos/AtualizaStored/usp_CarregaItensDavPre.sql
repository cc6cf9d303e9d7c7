CREATE PROCEDURE usp_CarregaItensDavPre
  @cod INT,
  @codfil INT
WITH ENCRYPTION AS
begin
  RETURN 0
end
