CREATE PROCEDURE usp_MaiorParcelaRec
  @resp numeric(6),
  @docto char(9)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- Zero when the document has no instalment yet, so that the next one is 1.
  SELECT ISNULL( MAX( parcela ) , 0 ) AS parcela
  FROM receber
  WHERE resp = @resp
    AND docto = @docto
end
