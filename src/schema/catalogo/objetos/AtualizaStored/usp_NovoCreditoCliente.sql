CREATE PROCEDURE usp_NovoCreditoCliente
  @codigo numeric(6),
  @processo char(9),
  @refcia char(20),
  @resp numeric(6),
  @valor numeric(9,2),
  @coduser numeric(4),
  @codfil numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  INSERT INTO credito ( codigo , data , processo , resp , valor , posicao , coduser , dtstatus , valorab , codfil , refcia )
  VALUES ( @codigo , GETDATE() , @processo , @resp , @valor , 'AB' , @coduser , GETDATE() , @valor , @codfil , RTRIM( @refcia ) )
end
