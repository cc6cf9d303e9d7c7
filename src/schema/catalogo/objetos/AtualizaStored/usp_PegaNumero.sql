CREATE PROCEDURE usp_PegaNumero
  @tabela nvarchar(8),
  @codigo int OUTPUT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  -- The update lock held to the end keeps two callers from reading the same number.
  SELECT @codigo = CODIGO FROM ULTREG WITH ( UPDLOCK, HOLDLOCK ) WHERE Tabela = @tabela
  IF @@ROWCOUNT = 0
  BEGIN
    SET @codigo = 1
    INSERT INTO ULTREG ( Tabela , CODIGO ) VALUES ( @tabela , 2 )
  END
  ELSE
    UPDATE ULTREG SET CODIGO = CODIGO + 1 WHERE Tabela = @tabela
  COMMIT TRANSACTION
  RETURN @codigo
end
