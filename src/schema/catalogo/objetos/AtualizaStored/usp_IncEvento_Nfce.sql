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
  SET NOCOUNT ON
  DECLARE @codvnd int

  -- The sale is found by its key first, then by the caller's code.
  SELECT @codvnd = MIN( codigo )
    FROM venda
   WHERE nfce_num = @numero
     AND nfce_ser = @serie
     AND nfce_chv = @chave

  IF @codvnd IS NULL
    SELECT @codvnd = MIN( codigo )
      FROM venda
     WHERE nfce_num = @numero
       AND nfce_ser = @serie
       AND codigo = @codvenda

  IF @codvnd IS NOT NULL
    DELETE FROM eventos_nfce
     WHERE codvnd = @codvnd

  INSERT INTO eventos_nfce ( ambiente , chave , datahora , nprot , cstat , xmotivo ,
                             numero , serie , registro , coduser , codvnd )
  VALUES ( @ambiente , @chave , @datahora , @nProt , @cStat , @xMotivo ,
           @numero , @serie , @registro , @codUser , @codvenda )
end
