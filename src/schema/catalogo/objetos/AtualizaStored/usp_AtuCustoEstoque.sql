CREATE PROCEDURE usp_AtuCustoEstoque
  @codigo numeric(6),
  @custo numeric(8,2),
  @userAtu numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end
