CREATE PROCEDURE usp_PegaProduto
  @codigo numeric(6),
  @codbar varchar(14),
  @codfil numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end
