CREATE PROCEDURE usp_IncEvento_Nfce
  @ambiente Char(1),
  @chave Varchar(44),
  @datahora Datetime,
  @nProt Varchar(18),
  @cStat Varchar(3),
  @xMotivo Varchar(160),
  @numero Numeric(9),
  @serie Numeric(3),
  @registro Char(1),
  @codUser Numeric(4),
  @codvenda Numeric(9)
WITH ENCRYPTION AS
begin
  RETURN 0
end
