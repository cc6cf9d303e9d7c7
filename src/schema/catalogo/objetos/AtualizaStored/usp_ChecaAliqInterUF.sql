CREATE PROCEDURE usp_ChecaAliqInterUF
  @resp NUMERIC(6),
  @uf_Origem CHAR(2),
  @valor NUMERIC(7,2) OUTPUT
WITH ENCRYPTION AS
begin
  RETURN 0
end
