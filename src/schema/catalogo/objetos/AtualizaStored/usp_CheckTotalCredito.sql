CREATE PROCEDURE usp_CheckTotalCredito
  @pessoa numeric(6),
  @total numeric(12,2) OUTPUT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT @total = SUM( valorab )
  FROM credito
  WHERE resp = @pessoa
    AND posicao = 'AB'
  -- A person without open credits has a total of zero, not an unknown one.
  SET @total = ISNULL( @total , 0 )
  SELECT @total AS total
end
