CREATE PROCEDURE usp_ChecaCreditoCliente
  @resp numeric(6),
  @carenciaDiasBloq numeric(2),
  @vencido numeric(12,2) OUTPUT,
  @aberto numeric(12,2) OUTPUT,
  @limite numeric(10,2) OUTPUT,
  @chDevoluc numeric(10,2) OUTPUT,
  @posicao char(1) OUTPUT
WITH ENCRYPTION AS
begin
  RETURN 0
end
