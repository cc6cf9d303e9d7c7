CREATE PROCEDURE usp_NovoCreditoCliente
  @codigo numeric(6),
  @processo char(9),
  @refcia char(20),
  @resp numeric(6),
  @valor numeric(9,2),
  @coduser numeric(4),
  @codfil numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end
