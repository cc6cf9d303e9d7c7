CREATE PROCEDURE usp_AtuEstoque
  @codigo numeric(6),
  @data datetime,
  @movto char(3),
  @docto char(12),
  @quant numeric(12,4),
  @unitario numeric(8,2),
  @descAcres numeric(7,2),
  @tipo char(1),
  @codUser numeric(4),
  @codfil numeric(4),
  @info CHAR(12),
  @estloc numeric(6),
  @PK_RAZA bigint OUTPUT,
  @lote int
WITH ENCRYPTION AS
begin
  RETURN 0
end
