CREATE PROCEDURE usp_PegaPrecoTabProd
  @codprod numeric(6),
  @planove numeric(6),
  @codfil int,
  @venda numeric(10,2) OUTPUT
WITH ENCRYPTION AS
begin
  RETURN 0
end
