CREATE PROCEDURE usp_Inventario
  @dt DateTime,
  @codfil Numeric(4),
  @agrupTipo numeric(1)
WITH ENCRYPTION AS
begin
  RETURN 0
end
