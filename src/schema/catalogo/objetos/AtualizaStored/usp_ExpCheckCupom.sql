CREATE PROCEDURE usp_ExpCheckCupom
  @coo numeric(6),
  @ecfcod numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end
