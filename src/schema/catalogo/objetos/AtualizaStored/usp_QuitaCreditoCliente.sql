CREATE PROCEDURE usp_QuitaCreditoCliente
  @codigo int,
  @nVenda char(9),
  @valor numeric(7,2),
  @coduser numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  -- One statement checks and takes the value, so two stations cannot both spend the same rest.
  UPDATE credito
  SET valorab = valorab - @valor,
      posicao = CASE WHEN valorab - @valor = 0 THEN 'PG' ELSE 'AB' END,
      dtstatus = GETDATE()
  WHERE codigo = @codigo
    AND posicao = 'AB'
    AND @valor > 0
    AND valorab >= @valor
  IF @@ROWCOUNT = 0
  BEGIN
    ROLLBACK TRANSACTION
    RAISERROR( 'CREDITO INEXISTENTE, QUITADO OU SEM SALDO SUFICIENTE' , 16 , 1 )
    RETURN 1
  END
  INSERT INTO creditopg ( codigo , dtstatus , valor , coduser , operacao , posicao )
  VALUES ( @codigo , GETDATE() , @valor , @coduser , @nVenda , 'F' )
  COMMIT TRANSACTION
  RETURN 0
end
