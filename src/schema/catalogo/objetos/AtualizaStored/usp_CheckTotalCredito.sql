CREATE PROCEDURE usp_CheckTotalCredito
  @pessoa numeric(6),
  @total numeric(12,2) OUTPUT
WITH ENCRYPTION AS
begin
  RETURN 0
end
