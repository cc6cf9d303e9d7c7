CREATE PROCEDURE usp_IncluiMotivo
  @codVinculo int,
  @tabela nvarchar(8),
  @motivo nvarchar(60)
WITH ENCRYPTION AS
begin
  RETURN 0
end
