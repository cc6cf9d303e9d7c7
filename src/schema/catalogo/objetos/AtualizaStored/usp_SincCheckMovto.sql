CREATE PROCEDURE usp_SincCheckMovto
  @controle INT,
  @valor NUMERIC(10,2),
  @movto VARCHAR(5),
  @data SmallDateTime,
  @nCaixa NUMERIC(2),
  @codUser NUMERIC(4),
  @ass CHAR(50)
WITH ENCRYPTION AS
begin
  RETURN 0
end
