CREATE PROCEDURE usp_SetarChequeDevolvido
  @codigo int,
  @taxa numeric(7,2),
  @port numeric(3),
  @devdt1 DateTime,
  @devdt2 DateTime
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- An empty date of the caller arrives as a day before 1900.
  IF YEAR( @devdt1 ) < 1900
    SET @devdt1 = NULL
  IF YEAR( @devdt2 ) < 1900
    SET @devdt2 = NULL

  BEGIN TRANSACTION

  UPDATE chrec
  SET devoluc = 'S',
      devdt1 = @devdt1,
      devdt2 = @devdt2,
      devlancto = GETDATE(),
      dtstatus = GETDATE()
  WHERE codigo = ( SELECT r.cheque FROM receber r WHERE r.codigo = @codigo )

  UPDATE receber
  SET posicao = 'AB',
      valorab = valor,
      taxa = @taxa,
      port = @port,
      dtstatus = GETDATE()
  WHERE codigo = @codigo

  UPDATE recebido
  SET valor = 0,
      obs = 'CHEQUE DEVOLVIDO',
      dtstatus = GETDATE()
  WHERE codrec = @codigo

  COMMIT TRANSACTION
end
