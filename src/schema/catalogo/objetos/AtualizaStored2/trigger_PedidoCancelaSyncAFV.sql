CREATE TRIGGER trigger_PedidoCancelaSyncAFV ON AT_PEDIDO
FOR UPDATE
AS
BEGIN
  SET NOCOUNT ON
  -- Orders already flagged are skipped, so the update never feeds itself.
  UPDATE AT_PEDIDO
     SET FLAGAFVSYNC = 'C'
   WHERE CODIGO IN ( SELECT CODIGO
                       FROM inserted
                      WHERE POSICAO = 'C' )
     AND ( FLAGAFVSYNC IS NULL OR FLAGAFVSYNC <> 'C' )
END
