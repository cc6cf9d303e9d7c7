CREATE PROCEDURE usp_ComissVendasRec
  @d1 DateTime,
  @d2 DateTime,
  @vendor Numeric(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end
