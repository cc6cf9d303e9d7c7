CREATE PROCEDURE usp_AtuVendaEstoque
  @codigo numeric(6),
  @venda numeric(8,2),
  @precific numeric(6),
  @userAtu numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION

  -- A new price keeps the old one in ultVenda with who changed it and when.
  UPDATE estoque
  SET ultVenda = venda,
      usrUltVnd = @userAtu,
      dtUltVnd = GETDATE(),
      venda = @venda,
      alterado = GETDATE(),
      userAtu = @userAtu
  WHERE codigo = @codigo
    AND ( venda IS NULL OR venda <> @venda )

  -- The item of purchase @precific that priced the product records the price it set.
  UPDATE icompra
  SET precific = @venda
  WHERE codigo = @precific
    AND codprod = @codigo

  COMMIT TRANSACTION
end
