CREATE PROCEDURE usp_At_NPedidoAbResp
  @resp numeric(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end
