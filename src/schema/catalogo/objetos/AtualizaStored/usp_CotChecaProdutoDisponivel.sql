CREATE PROCEDURE usp_CotChecaProdutoDisponivel
  @codigo numeric(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end
