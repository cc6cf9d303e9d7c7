CREATE PROCEDURE usp_OffAchaVenda
  @codoff int,
  @resp numeric(6),
  @data smalldatetime
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The stored time is rounded to the minute as the parameter was.
  SELECT codigo,
         codoff,
         resp,
         data,
         valor,
         posicao,
         codfil
  FROM venda
  WHERE codoff = @codoff
    AND resp = @resp
    AND CONVERT( smalldatetime , data ) = @data
end
