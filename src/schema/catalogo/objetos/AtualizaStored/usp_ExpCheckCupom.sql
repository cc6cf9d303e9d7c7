CREATE PROCEDURE usp_ExpCheckCupom
  @coo numeric(6),
  @ecfcod numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT DISTINCT coo
    FROM fc_ecfops
   WHERE coo = @coo
     AND ecfcod = @ecfcod
end
