CREATE TRIGGER trigger_Atualiza_DataUltimaCompra_CAIXA ON VENDA
FOR INSERT, UPDATE
AS
BEGIN
  SET NOCOUNT ON
  UPDATE CLIENTE
     SET DTULTVND = ( SELECT MAX( i.DATA )
                        FROM inserted i
                       WHERE i.RESP = CLIENTE.CODIGO )
   WHERE CODIGO IN ( SELECT RESP
                       FROM inserted
                      WHERE DATA IS NOT NULL )
END
