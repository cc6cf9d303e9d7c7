CREATE PROCEDURE usp_QuitaCreditoCliente
  @codigo int,
  @nVenda char(9),
  @valor numeric(7,2),
  @coduser numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end
