CREATE PROCEDURE usp_IncluiMotivo
  @codVinculo int,
  @tabela nvarchar(8),
  @motivo nvarchar(60)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The record's earlier reason is found by the column the new one is written to (codVinculo).
  BEGIN TRANSACTION
  DELETE FROM motivo
  WHERE CODVINCULO = @codVinculo
    AND TABELA = @tabela
  INSERT INTO motivo ( CODVINCULO , TABELA , MOTIVO )
  VALUES ( @codVinculo , @tabela , @motivo )
  COMMIT TRANSACTION
end
